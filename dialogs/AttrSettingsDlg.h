#pragma once
// Taking over a picked element's attributes as the current ones (attribute get,
// interrupt command 1304).
#include <windows.h>

struct ElementRecord;

// 1 when the element's attributes may become the current ones, 0 when not;
// setLayer receives 1 when its layer is to become the current layer too.
// Interim: the pick-up dialog is not built yet: an element whose colour is
// 1..256, line type below 32 and line width up to 15 is taken, its layer not.
int PickUpElementAttr(const ElementRecord* element, int* setLayer);
