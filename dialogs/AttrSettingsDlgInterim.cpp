// Interim: see AttrSettingsDlg.h.
#include "dialogs/AttrSettingsDlg.h"

#include "engine/ElementRecords.h"

// Zeroes *setLayer when given, then returns 1 only when the style has colour 1..256, line type
// below 32 and width at most 15; returns 0 otherwise or for null.
int PickUpElementAttr(const ElementRecord* element, int* setLayer) {
    if (setLayer) *setLayer = 0;
    if (!element) return 0;
    const StyledHead& s = element->style;
    return s.color >= 1 && s.color <= 256 && s.lineType < 32 && s.lineWidth <= 15 ? 1 : 0;
}
