#pragma once
// The one body of the path-type page and the "Path Type" dialog: the
// combos for flat or cylindrical work, the enable rules, and the mapping
// between the path-type code and radio, direction combo and start corner.

class CDialog;

// The values both windows show and take back.
struct tagPATHTYPEVIEW {
    int kind = 1;         // 1 surfacing .. 4 drilling
    int cylindrical = 0;  // all around the rotary axis
    int pathType = 1;
    int startCorner = 1;  // 1 lower left .. 4 upper right
    int outlineOnly = 0;
    int optimizedPitch = 0;
};

// Enable rules.
int PathTypeContourEnabled(int kind, int cylindrical);
int PathTypeSpiralEnabled(int kind, int cylindrical);
// The contour options of finishing with contour lines (never cylindrical).
int PathTypeOptionsEnabled(int kind, int cylindrical, int pathType);

// Fills the direction, sense and corner combos for the mode, each on its
// first entry.
void PathTypeFillCombos(CDialog& dialog, int cylindrical);
// Refills the scan-line combo for the mode (keeping the choice as far as it
// exists) and the unidirectional combo on the same entry; answers the item
// data of the scan choice before the refill (the fall-back path type).
int PathTypeRefillForMode(CDialog& dialog, int cylindrical);
// Selects the combo entries that show the values (the dialog's start).
void PathTypeSelectEntries(CDialog& dialog, const tagPATHTYPEVIEW& values);
// The save and load directions; clearOptions: disabled contour options
// become 0 (the page; the dialog keeps them).
void PathTypeSave(CDialog& dialog, tagPATHTYPEVIEW& values);
void PathTypeLoad(CDialog& dialog, tagPATHTYPEVIEW& values, int clearOptions);
// Maps the radios, combos and check boxes: save, then load.
void PathTypeMapControls(CDialog& dialog);
