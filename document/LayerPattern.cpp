#include "document/LayerPattern.h"

// Interim: no layer pattern file is read yet.
int ReadLayerPatternNames(char (*)[kLayerPatternNameSize]) { return 0; }
