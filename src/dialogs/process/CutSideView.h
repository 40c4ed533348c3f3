#pragma once
// The one body of the cutting-side page and the "Cutting Surface" dialog:
// the four sides offered by the part's number of cutting surfaces, their
// icons, the count line and the radios.

class CDialog;

// Enables or disables the radio of side 1..4 with its icon; other sides
// change nothing.
void CutSideEnable(CDialog& dialog, int side, int enable);
// The sides, the count icon and text and the picture for surfaceCount.
void CutSideInit(CDialog& dialog, int surfaceCount);
// Checks the radio of side alone (sides 5, 6 and others check none).
void CutSideLoad(CDialog& dialog, int side);
// Maps the radios: a click on another side than side takes it and reloads.
void CutSideMapRadios(CDialog& dialog, int& side);
