#pragma once
// The clipboard: a picture put there whole, offered as a device-independent bitmap and in the
// other picture forms that the desktop's programs take.
#include "platform/PixelGraphic.h"

// Puts a copy of the picture on the clipboard (the pixels are shared until one side writes them).
// An empty picture puts nothing there.
void ZwischenablageBildSetzen(const TPixelGraphic& bild);
// The picture the clipboard holds now (empty when it holds none).
TPixelGraphic ZwischenablageBild();
