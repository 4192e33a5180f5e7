#pragma once
// What the system object and the main frame call in the drawing windows, views
// and documents.
#include <windows.h>

#include "core/NewDrawingWindow.h"
#include "document/DocumentServices.h"
#include "view/CadwinFrame.h"
#include "view/KeyCursor.h"
#include "view/Redraw.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"

// The active view changed since the last timer tick (the layout and loupe
// windows are repainted then).
extern int g_activeViewChanged;
// A drawing was saved during this run (the exit command reports it).
extern int g_savedThisSession;
