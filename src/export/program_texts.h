#pragma once
// Texts the documents carry about the program itself.

namespace tessitype {

// The main window's caption, written into every saved page and text file.
inline constexpr const char kProgramCaption[] = "Tessitype 1.71";
// The product web page address: the About box's link until a language file replaces it.
inline constexpr const char kProgramWebAddress[] = "https://tessitype.example.org/";

}  // namespace tessitype
