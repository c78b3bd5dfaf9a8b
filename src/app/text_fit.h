#pragma once
// Translated texts fit their controls: every push button, label, check box and radio button of
// a page is made wide (and tall) enough for its text.
//
// A control placed by hand keeps its design place and size as the least it takes: it grows to
// the right and down, and the controls after it in its row (below it in its column) move along
// by as much, keeping their design gaps; a parent of fixed size grows with what it holds. A
// control in a layout gets its room from the layout; a panel of fixed size holding a layout
// grows to what the layout needs at least. Each call starts again from the design places and
// sizes, so a shorter text gives the room back.

#include <QSize>

class QWidget;

namespace tessitype {

// Takes the places and sizes of every control under `page` as its design (once; later calls
// change nothing). Call it while the page shows its design texts, before a language applies.
void RememberDesign(QWidget* page);

// Fits every text control under `page`. Call it after the texts changed.
void FitTexts(QWidget* page);

// The size `control` needs to show its text whole, its frame and margins included (for a
// push button, without the style's least width); an empty size for other controls.
QSize TextNeed(const QWidget* control);

}  // namespace tessitype
