#include "i18n/language_keys.h"

namespace tessitype {

const std::array<LanguageKey, kLanguageKeyCount>& LanguageKeys() {
  static const std::array<LanguageKey, kLanguageKeyCount> keys = {{
      {"MFile->Caption", "Form1", "MFile", TextKind::Caption, -1, "File"},
      {"MPrint->Caption", "Form1", "MPrint", TextKind::Caption, -1, "Print"},
      {"MExit->Caption", "Form1", "MExit", TextKind::Caption, -1, "Exit"},
      {"MSettings->Caption", "Form1", "MSettings", TextKind::Caption, -1, "Settings"},
      {"MSetFont->Caption", "Form1", "MSetFont", TextKind::Caption, -1, "Set Font"},
      {"MWallpaper->Caption", "Form1", "MWallpaper", TextKind::Caption, -1, "Set On Desktop"},
      {"MLanguage->Caption", "Form1", "MLanguage", TextKind::Caption, -1, "Language"},
      {"MLangEnglish->Caption", "Form1", "MLangEnglish", TextKind::Caption, -1, "English"},
      {"MLangRussian->Caption", "Form1", "MLangRussian", TextKind::Caption, -1, "Russian"},
      {"MLangArabic->Caption", "Form1", "MLangArabic", TextKind::Caption, -1, "Arabic"},
      {"MLangFrench->Caption", "Form1", "MLangFrench", TextKind::Caption, -1, "French"},
      {"MHelp->Caption", "Form1", "MHelp", TextKind::Caption, -1, "Help"},
      {"MContents->Caption", "Form1", "MContents", TextKind::Caption, -1, "Contents"},
      {"MAbout->Caption", "Form1", "MAbout", TextKind::Caption, -1, "About"},
      {"TabSheetImage->Caption", "Form1", "TabSheetImage", TextKind::Caption, -1, "Image"},
      {"TabSheetText->Caption", "Form1", "TabSheetText", TextKind::Caption, -1, "Text"},
      {"TabSheetEditor->Caption", "Form1", "TabSheetEditor", TextKind::Caption, -1, "Editor"},
      {"ButtonEditorClear->Caption", "Form1", "ButtonEditorClear", TextKind::Caption, -1, "Clear"},
      {"ButtonEditorSave->Caption", "Form1", "ButtonEditorSave", TextKind::Caption, -1, "Save"},
      {"ButtonEditorLoad->Caption", "Form1", "ButtonEditorLoad", TextKind::Caption, -1, "Load"},
      {"LabelFontSize->Caption", "Form1", "LabelFontSize", TextKind::Caption, -1, "Size:"},
      {"LabelSet->Caption", "Form1", "LabelSet", TextKind::Caption, -1, "Symbols:"},
      {"GroupBoxOptions->Caption", "Form1", "GroupBoxOptions", TextKind::Caption, -1, " Options: "},
      {"LabelSymbol->Caption", "Form1", "LabelSymbol", TextKind::Caption, -1, "Symbol:"},
      {"LabelBG->Caption", "Form1", "LabelBG", TextKind::Caption, -1, "BG:"},
      {"ImageColorBG->Hint", "Form1", "ImageColorBG", TextKind::Hint, -1, "Brush Color"},
      {"CheckBoxRandom->Caption", "Form1", "CheckBoxRandom", TextKind::Caption, -1, "Random"},
      {"ButtonOpenImage->Caption", "Form1", "ButtonOpenImage", TextKind::Caption, -1, "Open"},
      {"ButtonSave->Caption", "Form1", "ButtonSave", TextKind::Caption, -1, "Save"},
      {"TabSheetColor->Caption", "Form1", "TabSheetColor", TextKind::Caption, -1, "Color"},
      {"LabelBrightness->Caption", "Form1", "LabelBrightness", TextKind::Caption, -1,
       "Brightness:"},
      {"LabelContrast->Caption", "Form1", "LabelContrast", TextKind::Caption, -1, "Contrast:"},
      {"LabelSaturation->Caption", "Form1", "LabelSaturation", TextKind::Caption, -1,
       "Saturation:"},
      {"TabSheetRotation->Caption", "Form1", "TabSheetRotation", TextKind::Caption, -1, "Rotation"},
      {"ButtonRotateFree->Caption", "Form1", "ButtonRotateFree", TextKind::Caption, -1, "Free"},
      {"ButtonFlipH->Caption", "Form1", "ButtonFlipH", TextKind::Caption, -1, "Flip H"},
      {"ButtonFlipV->Caption", "Form1", "ButtonFlipV", TextKind::Caption, -1, "Flip V"},
      {"CheckBoxCustom->Caption", "Form1", "CheckBoxCustom", TextKind::Caption, -1, "Custom:"},
      {"RadioGroupCustom->Items->Strings[0]", "Form1", "RadioGroupCustom", TextKind::Item, 0,
       "symbols"},
      {"RadioGroupCustom->Items->Strings[1]", "Form1", "RadioGroupCustom", TextKind::Item, 1,
       "sentence"},
      {"LabelText->Caption", "Form1", "LabelText", TextKind::Caption, -1, "Text:"},
      {"LabelChar->Caption", "Form1", "LabelChar", TextKind::Caption, -1, "Char:"},
      {"LabelCharBG->Caption", "Form1", "LabelCharBG", TextKind::Caption, -1, "BG Char:"},
      {"ButtonSaveText->Caption", "Form1", "ButtonSaveText", TextKind::Caption, -1, "Save"},
      {"cmbTextType->Items->Strings[0]", "Form1", "cmbTextType", TextKind::Item, 0, "one char"},
      {"cmbTextType->Items->Strings[1]", "Form1", "cmbTextType", TextKind::Item, 1, "row step"},
      {"cmbTextType->Items->Strings[2]", "Form1", "cmbTextType", TextKind::Item, 2, "col step"},
      {"cmbTextType->Items->Strings[3]", "Form1", "cmbTextType", TextKind::Item, 3, "random"},
      {"GroupBoxCanvas->Caption", "Form1", "GroupBoxCanvas", TextKind::Caption, -1,
       " Canvas Size "},
      {"LabelCanvasWidth->Caption", "Form1", "LabelCanvasWidth", TextKind::Caption, -1, "Width:"},
      {"LabelCanvasHeight->Caption", "Form1", "LabelCanvasHeight", TextKind::Caption, -1,
       "Height:"},
      {"GroupBoxCell->Caption", "Form1", "GroupBoxCell", TextKind::Caption, -1, " Cell Size "},
      {"LabelCellWidth->Caption", "Form1", "LabelCellWidth", TextKind::Caption, -1, "Width:"},
      {"LabelCellHeight->Caption", "Form1", "LabelCellHeight", TextKind::Caption, -1, "Height:"},
      {"GroupBoxPos->Caption", "Form1", "GroupBoxPos", TextKind::Caption, -1, " Position "},
      {"LabelPosColTitle->Caption", "Form1", "LabelPosColTitle", TextKind::Caption, -1, "Col:"},
      {"LabelPosRowTitle->Caption", "Form1", "LabelPosRowTitle", TextKind::Caption, -1, "Row:"},
      {"FormAbout->Caption", "FormAbout", "", TextKind::Caption, -1, "About Program"},
      {"FormAbout->LabelAbout->Caption", "FormAbout", "LabelAbout", TextKind::Caption, -1,
       "creates ascii graphics from images and text"},
      {"FormAbout->LabelAuthor->Caption", "FormAbout", "LabelAuthor", TextKind::Caption, -1,
       kAboutAuthorText},
      {"FormAbout->LabelSite->Caption", "FormAbout", "LabelSite", TextKind::Caption, -1,
       kAboutSiteText},
      // What each control does, as its tool tip.
      {"ImageOrg->Hint", "Form1", "ImageOrg", TextKind::Hint, -1,
       "The picture you opened. Ctrl+wheel, Ctrl+plus and Ctrl+minus zoom; Ctrl+0 fits it to the "
       "view."},
      {"ButtonOpenImage->Hint", "Form1", "ButtonOpenImage", TextKind::Hint, -1,
       "Opens a picture to turn into character art (Ctrl+O)."},
      {"ButtonSave->Hint", "Form1", "ButtonSave", TextKind::Hint, -1,
       "Saves the art as a web page, text, RTF or a picture (Ctrl+S)."},
      {"TrackBarBrightness->Hint", "Form1", "TrackBarBrightness", TextKind::Hint, -1,
       "Makes the picture lighter or darker before it becomes characters."},
      {"TrackBarContrast->Hint", "Form1", "TrackBarContrast", TextKind::Hint, -1,
       "Raises or lowers the picture's contrast."},
      {"TrackBarSaturation->Hint", "Form1", "TrackBarSaturation", TextKind::Hint, -1,
       "Makes the picture's colours stronger or greyer."},
      {"ButtonFlipH->Hint", "Form1", "ButtonFlipH", TextKind::Hint, -1,
       "Mirrors the picture from left to right."},
      {"ButtonRotate90->Hint", "Form1", "ButtonRotate90", TextKind::Hint, -1,
       "Turns the picture a quarter turn anticlockwise."},
      {"ButtonFlipV->Hint", "Form1", "ButtonFlipV", TextKind::Hint, -1,
       "Mirrors the picture from top to bottom."},
      {"Button180->Hint", "Form1", "Button180", TextKind::Hint, -1,
       "Turns the picture half a turn."},
      {"ButtonRotateFree->Hint", "Form1", "ButtonRotateFree", TextKind::Hint, -1,
       "Turns the picture by an angle you type, in degrees clockwise."},
      {"ButtonRotate270->Hint", "Form1", "ButtonRotate270", TextKind::Hint, -1,
       "Turns the picture a quarter turn clockwise."},
      {"ComboBoxSet->Hint", "Form1", "ComboBoxSet", TextKind::Hint, -1,
       "The art's characters, darkest first: pick a set or type your own. Greyed in the Blocks "
       "and Mosaic styles, with Custom on or Random off."},
      {"EditSymbol->Hint", "Form1", "EditSymbol", TextKind::Hint, -1,
       "The one symbol that draws the dark pixels while Random is off; the light ones stay "
       "blank."},
      {"CheckBoxRandom->Hint", "Form1", "CheckBoxRandom", TextKind::Hint, -1,
       "On: each pixel takes the set's symbol for its brightness; off: the one symbol beside it. "
       "Greyed in the Blocks and Mosaic styles and with Custom on."},
      {"TrackBarSize->Hint", "Form1", "TrackBarSize", TextKind::Hint, -1,
       "The art's width in characters."},
      {"EditImageSize->Hint", "Form1", "EditImageSize", TextKind::Hint, -1,
       "The art's width in characters: the box beside the slider accepts a number, and the "
       "slider follows."},
      {"CheckBoxCustom->Hint", "Form1", "CheckBoxCustom", TextKind::Hint, -1,
       "Draws the art with your own symbols or sentence instead of a set. Greyed in the Blocks "
       "and Mosaic styles."},
      {"RadioGroupCustom->Hint", "Form1", "RadioGroupCustom", TextKind::Hint, -1,
       "Symbols: your characters, chosen by brightness; sentence: your text spelled over the "
       "picture."},
      {"EditSymbols->Hint", "Form1", "EditSymbols", TextKind::Hint, -1,
       "Your own symbols, darkest first, or the sentence to spell."},
      {"CheckBoxDither->Hint", "Form1", "CheckBoxDither", TextKind::Hint, -1,
       "Spreads each cell's brightness error to its neighbours, for smoother shades. Greyed "
       "where it changes nothing: blocks, mosaic, shapes and the sentence."},
      {"ComboBoxStyle->Hint", "Form1", "ComboBoxStyle", TextKind::Hint, -1,
       "How each cell is drawn: text, filled boxes, half blocks, mosaic or shapes."},
      {"ImageASCII->Hint", "Form1", "ImageASCII", TextKind::Hint, -1,
       "The art. Ctrl+wheel, Ctrl+plus and Ctrl+minus zoom; Ctrl+0 fits it to the view."},
      {"EditText->Hint", "Form1", "EditText", TextKind::Hint, -1,
       "The text to draw as a banner of characters."},
      {"EditChar->Hint", "Form1", "EditChar", TextKind::Hint, -1,
       "The character that fills the letters, in the one char mode."},
      {"EditCharBG->Hint", "Form1", "EditCharBG", TextKind::Hint, -1,
       "The character around the letters."},
      {"cmbTextType->Hint", "Form1", "cmbTextType", TextKind::Hint, -1,
       "How the letters are filled: one character, a step by row or by column, or random "
       "characters."},
      {"ButtonSaveText->Hint", "Form1", "ButtonSaveText", TextKind::Hint, -1,
       "Saves the banner, with your edits, as rich text (RTF)."},
      {"RichEditText->Hint", "Form1", "RichEditText", TextKind::Hint, -1,
       "The banner; you may edit it before you save it."},
      {"SpeedButtonDraw->Hint", "Form1", "SpeedButtonDraw", TextKind::Hint, -1,
       "Draw: a click or a drag on the grid writes the chosen key's character."},
      {"SpeedButtonErase->Hint", "Form1", "SpeedButtonErase", TextKind::Hint, -1,
       "Erase: a click or a drag on the grid clears the cells."},
      {"ButtonEditorClear->Hint", "Form1", "ButtonEditorClear", TextKind::Hint, -1,
       "Clears the whole canvas."},
      {"ButtonEditorLoad->Hint", "Form1", "ButtonEditorLoad", TextKind::Hint, -1,
       "Loads a canvas from a text file."},
      {"ButtonEditorSave->Hint", "Form1", "ButtonEditorSave", TextKind::Hint, -1,
       "Saves the canvas as a text file."},
      {"CSpinEditCanvasWidth->Hint", "Form1", "CSpinEditCanvasWidth", TextKind::Hint, -1,
       "The canvas's width in characters."},
      {"CSpinEditCanvasHeight->Hint", "Form1", "CSpinEditCanvasHeight", TextKind::Hint, -1,
       "The canvas's height in lines."},
      {"CSpinEditCellWidth->Hint", "Form1", "CSpinEditCellWidth", TextKind::Hint, -1,
       "A cell's width on the screen, in pixels."},
      {"CSpinEditCellHeight->Hint", "Form1", "CSpinEditCellHeight", TextKind::Hint, -1,
       "A cell's height on the screen, in pixels."},
      {"StringGrid1->Hint", "Form1", "StringGrid1", TextKind::Hint, -1,
       "The canvas: a click, a drag or an arrow key draws or erases the cell it reaches."},
      {"PanelKeyboard->Hint", "Form1", "PanelKeyboard", TextKind::Hint, -1,
       "Click a key to draw with its character."},
  }};
  return keys;
}

const std::array<LanguageKey, kProgramTextCount>& ProgramTextKeys() {
  static const std::array<LanguageKey, kProgramTextCount> keys = {{
      {"FormAbout->LabelEmail->Caption", "FormAbout", "LabelEmail", TextKind::Caption, -1,
       "Contact: through the web page"},
      {"Messages->ArtClipped", "Messages", "ArtClipped", TextKind::Message, -1,
       "The art picture is cut at %1 pixels on a side; the saved text holds it all."},
      {"Messages->UnknownError", "Messages", "UnknownError", TextKind::Message, -1,
       "Unknown error"},
      {"CheckBoxDither->Caption", "Form1", "CheckBoxDither", TextKind::Caption, -1, "Dither"},
      {"LabelStyle->Caption", "Form1", "LabelStyle", TextKind::Caption, -1, "Style:"},
      {"ComboBoxStyle->Items->Strings[0]", "Form1", "ComboBoxStyle", TextKind::Item, 0, "Text"},
      {"ComboBoxStyle->Items->Strings[1]", "Form1", "ComboBoxStyle", TextKind::Item, 1, "Fill"},
      {"ComboBoxStyle->Items->Strings[2]", "Form1", "ComboBoxStyle", TextKind::Item, 2, "Blocks"},
      {"ComboBoxStyle->Items->Strings[3]", "Form1", "ComboBoxStyle", TextKind::Item, 3, "Mosaic"},
      {"ComboBoxStyle->Items->Strings[4]", "Form1", "ComboBoxStyle", TextKind::Item, 4, "Shapes"},
      {"Messages->ShapesNoChoice", "Messages", "ShapesNoChoice", TextKind::Message, -1,
       "Shapes chooses among the symbols of a set; a fixed symbol or a sentence has no choice "
       "to make."},
      {"MOpen->Caption", "Form1", "MOpen", TextKind::Caption, -1, "Open…"},
      {"MSave->Caption", "Form1", "MSave", TextKind::Caption, -1, "Save…"},
      {"Messages->Zoom", "Messages", "Zoom", TextKind::Message, -1, "Preview %1 %, art %2 %"},
      {"Messages->BannerEdited", "Messages", "BannerEdited", TextKind::Message, -1,
       "The banner holds changes made by hand. Draw it again and lose them?"},
      {"MCopyArt->Caption", "Form1", "MCopyArt", TextKind::Caption, -1, "Copy"},
      {"MCopyText->Caption", "Form1", "MCopyText", TextKind::Caption, -1, "Copy as text"},
      {"MCopyHtml->Caption", "Form1", "MCopyHtml", TextKind::Caption, -1, "Copy as HTML"},
      {"MCopyPicture->Caption", "Form1", "MCopyPicture", TextKind::Caption, -1, "Copy picture"},
      {"MPastePicture->Caption", "Form1", "MPastePicture", TextKind::Caption, -1, "Paste picture"},
      {"Messages->NoPictureToPaste", "Messages", "NoPictureToPaste", TextKind::Message, -1,
       "The clipboard holds no picture."},
      {"Messages->ManualMissing", "Messages", "ManualMissing", TextKind::Message, -1,
       "The manual is not installed: \"%1\" is missing."},
      {"Messages->ManualNotShown", "Messages", "ManualNotShown", TextKind::Message, -1,
       "No program to show the manual was found. The manual is the file \"%1\"; open it in a "
       "web browser."},
      {"Messages->WallpaperNotSet", "Messages", "WallpaperNotSet", TextKind::Message, -1,
       "The desktop did not take the art as its wallpaper: it offers no wallpaper portal, and no "
       "wallpaper tool of a known desktop accepted it. The picture is saved as \"%1\"; set it "
       "with your desktop's own settings."},
      {"Messages->Saved", "Messages", "Saved", TextKind::Message, -1, "Saved as \"%1\"."},
      {"Messages->RtfFontSmaller", "Messages", "RtfFontSmaller", TextKind::Message, -1,
       "Saved at %1 points instead of %2, so that every line fits the widest page."},
      {"Messages->CannotOpenPicture", "Messages", "CannotOpenPicture", TextKind::Message, -1,
       EnglishText(ErrorKind::kOpenPicture)},
      {"Messages->CannotRead", "Messages", "CannotRead", TextKind::Message, -1,
       EnglishText(ErrorKind::kReadFile)},
      {"Messages->CannotWrite", "Messages", "CannotWrite", TextKind::Message, -1,
       EnglishText(ErrorKind::kWriteFile)},
      {"Messages->CannotWriteSettings", "Messages", "CannotWriteSettings", TextKind::Message, -1,
       EnglishText(ErrorKind::kWriteSettingsFile)},
      {"Messages->SettingsNotWritten", "Messages", "SettingsNotWritten", TextKind::Message, -1,
       EnglishText(ErrorKind::kSettingsNotWritten)},
      {"Messages->ArtTooWide", "Messages", "ArtTooWide", TextKind::Message, -1,
       EnglishText(ErrorKind::kArtTooWide)},
      {"Messages->ArtTooTall", "Messages", "ArtTooTall", TextKind::Message, -1,
       EnglishText(ErrorKind::kArtTooTall)},
      {"Messages->TurnedPictureTooLarge", "Messages", "TurnedPictureTooLarge", TextKind::Message,
       -1, EnglishText(ErrorKind::kTurnedPictureTooLarge)},
      {"Messages->TurnedArtTooWide", "Messages", "TurnedArtTooWide", TextKind::Message, -1,
       EnglishText(ErrorKind::kTurnedArtTooWide)},
      {"Messages->TurnedArtTooTall", "Messages", "TurnedArtTooTall", TextKind::Message, -1,
       EnglishText(ErrorKind::kTurnedArtTooTall)},
      {"Messages->CanvasTooLarge", "Messages", "CanvasTooLarge", TextKind::Message, -1,
       EnglishText(ErrorKind::kCanvasTooLarge)},
      {"Messages->ReasonFileEmpty", "Messages", "ReasonFileEmpty", TextKind::Message, -1,
       EnglishText(ErrorReason::kFileEmpty)},
      {"Messages->ReasonNoBytes", "Messages", "ReasonNoBytes", TextKind::Message, -1,
       EnglishText(ErrorReason::kNoBytes)},
      {"Messages->ReasonNotAPicture", "Messages", "ReasonNotAPicture", TextKind::Message, -1,
       EnglishText(ErrorReason::kNotAPicture)},
      {"Messages->ReasonFileTooLarge", "Messages", "ReasonFileTooLarge", TextKind::Message, -1,
       EnglishText(ErrorReason::kFileTooLarge)},
      {"Messages->ReasonTooManyPixels", "Messages", "ReasonTooManyPixels", TextKind::Message, -1,
       EnglishText(ErrorReason::kTooManyPixels)},
      {"Messages->ReasonTooManyArtRows", "Messages", "ReasonTooManyArtRows", TextKind::Message, -1,
       EnglishText(ErrorReason::kTooManyArtRows)},
      {"Messages->ReasonOverSideLimit", "Messages", "ReasonOverSideLimit", TextKind::Message, -1,
       EnglishText(ErrorReason::kOverSideLimit)},
      {"Messages->ReasonDamaged", "Messages", "ReasonDamaged", TextKind::Message, -1,
       EnglishText(ErrorReason::kDamaged)},
      {"Messages->ReasonDamagedPart", "Messages", "ReasonDamagedPart", TextKind::Message, -1,
       EnglishText(ErrorReason::kDamagedPart)},
      {"Messages->ReasonFolder", "Messages", "ReasonFolder", TextKind::Message, -1,
       EnglishText(ErrorReason::kFolder)},
      {"Messages->ReasonNamedPipe", "Messages", "ReasonNamedPipe", TextKind::Message, -1,
       EnglishText(ErrorReason::kNamedPipe)},
      {"Messages->ReasonDevice", "Messages", "ReasonDevice", TextKind::Message, -1,
       EnglishText(ErrorReason::kDevice)},
      {"Messages->ReasonSocket", "Messages", "ReasonSocket", TextKind::Message, -1,
       EnglishText(ErrorReason::kSocket)},
      {"Messages->ReasonNotRegularFile", "Messages", "ReasonNotRegularFile", TextKind::Message, -1,
       EnglishText(ErrorReason::kNotRegularFile)},
      {"Messages->ReasonReadOnlyFile", "Messages", "ReasonReadOnlyFile", TextKind::Message, -1,
       EnglishText(ErrorReason::kReadOnlyFile)},
      {"Messages->ReasonNoPipeReader", "Messages", "ReasonNoPipeReader", TextKind::Message, -1,
       EnglishText(ErrorReason::kNoPipeReader)},
      {"Messages->ReasonReplacedWhileWritten", "Messages", "ReasonReplacedWhileWritten",
       TextKind::Message, -1, EnglishText(ErrorReason::kReplacedWhileWritten)},
      {"Messages->ReasonForeignLink", "Messages", "ReasonForeignLink", TextKind::Message, -1,
       EnglishText(ErrorReason::kForeignLink)},
      {"Messages->ReasonForeignLinkOnTheWay", "Messages", "ReasonForeignLinkOnTheWay",
       TextKind::Message, -1, EnglishText(ErrorReason::kForeignLinkOnTheWay)},
      {"Messages->ReasonSettingsTooLarge", "Messages", "ReasonSettingsTooLarge", TextKind::Message,
       -1, EnglishText(ErrorReason::kSettingsTooLarge)},
      {"Messages->ReasonMissing", "Messages", "ReasonMissing", TextKind::Message, -1,
       EnglishText(ErrorReason::kMissing)},
      {"Messages->ReasonPermissionDenied", "Messages", "ReasonPermissionDenied", TextKind::Message,
       -1, EnglishText(ErrorReason::kPermissionDenied)},
      {"Messages->ReasonNotPermitted", "Messages", "ReasonNotPermitted", TextKind::Message, -1,
       EnglishText(ErrorReason::kNotPermitted)},
      {"Messages->ReasonDiskFull", "Messages", "ReasonDiskFull", TextKind::Message, -1,
       EnglishText(ErrorReason::kDiskFull)},
      {"Messages->ReasonQuotaExceeded", "Messages", "ReasonQuotaExceeded", TextKind::Message, -1,
       EnglishText(ErrorReason::kQuotaExceeded)},
      {"Messages->ReasonReadOnlyFileSystem", "Messages", "ReasonReadOnlyFileSystem",
       TextKind::Message, -1, EnglishText(ErrorReason::kReadOnlyFileSystem)},
      {"Messages->MosaicTooManySamples", "Messages", "MosaicTooManySamples", TextKind::Message, -1,
       EnglishText(ErrorKind::kMosaicTooManySamples)},
      {"Messages->ShapesTooManySamples", "Messages", "ShapesTooManySamples", TextKind::Message, -1,
       EnglishText(ErrorKind::kShapesTooManySamples)},
      {"Messages->ReasonChooseNarrowerArt", "Messages", "ReasonChooseNarrowerArt",
       TextKind::Message, -1, EnglishText(ErrorReason::kChooseNarrowerArt)},
      {"Messages->ReasonNothingToSave", "Messages", "ReasonNothingToSave", TextKind::Message, -1,
       EnglishText(ErrorReason::kNothingToSave)},
      {"Messages->ReasonVideoFile", "Messages", "ReasonVideoFile", TextKind::Message, -1,
       EnglishText(ErrorReason::kVideoFile)},
      {"Messages->ReasonCameraRawFile", "Messages", "ReasonCameraRawFile", TextKind::Message, -1,
       EnglishText(ErrorReason::kCameraRawFile)},
      {"Messages->ReasonNoMemoryToDecode", "Messages", "ReasonNoMemoryToDecode", TextKind::Message,
       -1, EnglishText(ErrorReason::kNoMemoryToDecode)},
      {"Messages->ReasonNoMemoryToTurn", "Messages", "ReasonNoMemoryToTurn", TextKind::Message, -1,
       EnglishText(ErrorReason::kNoMemoryToTurn)},
      {"Messages->ReasonNoMemoryToReduce", "Messages", "ReasonNoMemoryToReduce", TextKind::Message,
       -1, EnglishText(ErrorReason::kNoMemoryToReduce)},
      {"Messages->ReasonNoMemoryToTurnOrReduce", "Messages", "ReasonNoMemoryToTurnOrReduce",
       TextKind::Message, -1, EnglishText(ErrorReason::kNoMemoryToTurnOrReduce)},
      {"LabelColors->Caption", "Form1", "LabelColors", TextKind::Caption, -1, "Colours:"},
      {"EditorColorFG->Hint", "Form1", "EditorColorFG", TextKind::Hint, -1,
       "The colour of the characters you draw. Click to choose it; Ctrl+click on a cell takes that "
       "cell's colours."},
      {"EditorColorBG->Hint", "Form1", "EditorColorBG", TextKind::Hint, -1,
       "The background colour of the cells you draw or erase. Click to choose it; Ctrl+click on a "
       "cell takes that cell's colours."},
      {"ButtonEditInEditor->Caption", "Form1", "ButtonEditInEditor", TextKind::Caption, -1, "Edit"},
      {"MEditInEditor->Caption", "Form1", "MEditInEditor", TextKind::Caption, -1, "Edit in Editor"},
      {"ButtonEditInEditor->Hint", "Form1", "ButtonEditInEditor", TextKind::Hint, -1,
       "Opens the art in the Editor page, each character in its colours, to touch it up by hand."},
      {"Messages->CanvasModified", "Messages", "CanvasModified", TextKind::Message, -1,
       "The canvas holds changes that are not saved. Replace it with the art?"},
      {"SpeedButtonSelect->Hint", "Form1", "SpeedButtonSelect", TextKind::Hint, -1,
       "Select: drag to mark a rectangle of cells; drag inside it to move them. Shift+drag selects "
       "with any tool."},
      {"SpeedButtonLine->Hint", "Form1", "SpeedButtonLine", TextKind::Hint, -1,
       "Line: drag from one end to the other to draw a line of the chosen character."},
      {"SpeedButtonRectangle->Hint", "Form1", "SpeedButtonRectangle", TextKind::Hint, -1,
       "Rectangle: drag from one corner to the other to draw a box of the chosen character."},
      {"SpeedButtonFill->Hint", "Form1", "SpeedButtonFill", TextKind::Hint, -1,
       "Fill: click a cell to paint it and every joined cell like it with the chosen character and "
       "colours."},
      {"MEditorCut->Caption", "Form1", "MEditorCut", TextKind::Caption, -1, "Cut"},
      {"MEditorCopy->Caption", "Form1", "MEditorCopy", TextKind::Caption, -1, "Copy"},
      {"MEditorPaste->Caption", "Form1", "MEditorPaste", TextKind::Caption, -1, "Paste"},
      {"MEditorDelete->Caption", "Form1", "MEditorDelete", TextKind::Caption, -1, "Delete"},
      {"MEditorSelectAll->Caption", "Form1", "MEditorSelectAll", TextKind::Caption, -1,
       "Select All"},
      {"Messages->AreaTooLarge", "Messages", "AreaTooLarge", TextKind::Message, -1,
       "The area of %1 cells is larger than the %2 cells the editor changes at once."},
      {"Messages->KeyName", "Messages", "KeyName", TextKind::Message, -1, "%1, code %2"},
      {"Messages->SpaceKey", "Messages", "SpaceKey", TextKind::Message, -1, "Space"},
  }};
  return keys;
}

const LanguageKey* FindLanguageKey(std::string_view key) {
  for (const LanguageKey& k : LanguageKeys())
    if (key == k.key) return &k;
  for (const LanguageKey& k : ProgramTextKeys())
    if (key == k.key) return &k;
  return nullptr;
}

const char* ErrorKindKey(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kOpenPicture:
      return "Messages->CannotOpenPicture";
    case ErrorKind::kReadFile:
      return "Messages->CannotRead";
    case ErrorKind::kWriteFile:
      return "Messages->CannotWrite";
    case ErrorKind::kWriteSettingsFile:
      return "Messages->CannotWriteSettings";
    case ErrorKind::kSettingsNotWritten:
      return "Messages->SettingsNotWritten";
    case ErrorKind::kArtTooWide:
      return "Messages->ArtTooWide";
    case ErrorKind::kArtTooTall:
      return "Messages->ArtTooTall";
    case ErrorKind::kTurnedPictureTooLarge:
      return "Messages->TurnedPictureTooLarge";
    case ErrorKind::kTurnedArtTooWide:
      return "Messages->TurnedArtTooWide";
    case ErrorKind::kTurnedArtTooTall:
      return "Messages->TurnedArtTooTall";
    case ErrorKind::kCanvasTooLarge:
      return "Messages->CanvasTooLarge";
    case ErrorKind::kMosaicTooManySamples:
      return "Messages->MosaicTooManySamples";
    case ErrorKind::kShapesTooManySamples:
      return "Messages->ShapesTooManySamples";
    default:
      return nullptr;
  }
}

const char* ErrorReasonKey(ErrorReason reason) {
  switch (reason) {
    case ErrorReason::kFileEmpty:
      return "Messages->ReasonFileEmpty";
    case ErrorReason::kNoBytes:
      return "Messages->ReasonNoBytes";
    case ErrorReason::kNotAPicture:
      return "Messages->ReasonNotAPicture";
    case ErrorReason::kFileTooLarge:
      return "Messages->ReasonFileTooLarge";
    case ErrorReason::kTooManyPixels:
      return "Messages->ReasonTooManyPixels";
    case ErrorReason::kTooManyArtRows:
      return "Messages->ReasonTooManyArtRows";
    case ErrorReason::kOverSideLimit:
      return "Messages->ReasonOverSideLimit";
    case ErrorReason::kDamaged:
      return "Messages->ReasonDamaged";
    case ErrorReason::kDamagedPart:
      return "Messages->ReasonDamagedPart";
    case ErrorReason::kFolder:
      return "Messages->ReasonFolder";
    case ErrorReason::kNamedPipe:
      return "Messages->ReasonNamedPipe";
    case ErrorReason::kDevice:
      return "Messages->ReasonDevice";
    case ErrorReason::kSocket:
      return "Messages->ReasonSocket";
    case ErrorReason::kNotRegularFile:
      return "Messages->ReasonNotRegularFile";
    case ErrorReason::kReadOnlyFile:
      return "Messages->ReasonReadOnlyFile";
    case ErrorReason::kNoPipeReader:
      return "Messages->ReasonNoPipeReader";
    case ErrorReason::kReplacedWhileWritten:
      return "Messages->ReasonReplacedWhileWritten";
    case ErrorReason::kForeignLink:
      return "Messages->ReasonForeignLink";
    case ErrorReason::kForeignLinkOnTheWay:
      return "Messages->ReasonForeignLinkOnTheWay";
    case ErrorReason::kSettingsTooLarge:
      return "Messages->ReasonSettingsTooLarge";
    case ErrorReason::kMissing:
      return "Messages->ReasonMissing";
    case ErrorReason::kPermissionDenied:
      return "Messages->ReasonPermissionDenied";
    case ErrorReason::kNotPermitted:
      return "Messages->ReasonNotPermitted";
    case ErrorReason::kDiskFull:
      return "Messages->ReasonDiskFull";
    case ErrorReason::kQuotaExceeded:
      return "Messages->ReasonQuotaExceeded";
    case ErrorReason::kReadOnlyFileSystem:
      return "Messages->ReasonReadOnlyFileSystem";
    case ErrorReason::kCanvasTooLarge:
      return "Messages->CanvasTooLarge";
    case ErrorReason::kChooseNarrowerArt:
      return "Messages->ReasonChooseNarrowerArt";
    case ErrorReason::kNothingToSave:
      return "Messages->ReasonNothingToSave";
    case ErrorReason::kVideoFile:
      return "Messages->ReasonVideoFile";
    case ErrorReason::kCameraRawFile:
      return "Messages->ReasonCameraRawFile";
    case ErrorReason::kNoMemoryToDecode:
      return "Messages->ReasonNoMemoryToDecode";
    case ErrorReason::kNoMemoryToTurn:
      return "Messages->ReasonNoMemoryToTurn";
    case ErrorReason::kNoMemoryToReduce:
      return "Messages->ReasonNoMemoryToReduce";
    case ErrorReason::kNoMemoryToTurnOrReduce:
      return "Messages->ReasonNoMemoryToTurnOrReduce";
    default:
      return nullptr;
  }
}

const std::array<LanguageMenuItem, 4>& LanguageMenuItems() {
  static const std::array<LanguageMenuItem, 4> items = {{
      {"MLangEnglish", "English", "English"},
      {"MLangRussian", "Russian", "Русский"},
      {"MLangArabic", "Arabic", "العربية"},
      {"MLangFrench", "French", "Français"},
  }};
  return items;
}

std::string LanguageMenuText(size_t item, const std::string& caption) {
  if (item >= LanguageMenuItems().size()) return caption;
  const std::string own = LanguageMenuItems()[item].ownName;
  if (caption.empty() || caption == own) return own;
  // FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE
  return caption + " (\u2068" + own + "\u2069)";
}

}  // namespace tessitype
