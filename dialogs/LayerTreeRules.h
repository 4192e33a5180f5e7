#pragma once
// The rules of the layer manager's tree that need no window: the state pictures,
// the click zones of a row, the state toggles and the model edits.
#include <windows.h>

#include <string>

#include "document/LayerPageList.h"

enum LayerTreeLevel { kLevelPage = 0, kLevelGroup = 1, kLevelLayer = 2 };
enum LayerButton { kLeftButton = 0, kRightButton = 1 };
constexpr int kTreeRowHeight = 18;

// Picture of a page: 0 hidden, 1 shown only, 2 shown and detectable.
int PageStatePicture(int displayed, int detectable);
// Picture of a layer; used: 1 holds elements, 2 is the input layer.
int LayerStatePicture(int displayed, int detectable, int used, int locked);
int GroupStatePicture(const LayerGroupRec& group);

// The zone (1..6, 0 none) of a click at client x with the tree's horizontal scroll.
int HitTestZone(int level, int x, int hscroll, int clientWidth);
// The start x of the name zone of a level.
int NameZoneStart(int level);

// Group names hold at most 10 bytes: cut at a character boundary of code page 932.
std::string CutGroupName(const std::string& name);

// One state click on a tree item (zone 2, 3 or 6). The new flags go to the
// drawing; pages of the same layout follow. 1 when a write to the drawing succeeded.
int ToggleLayerState(CLayerPageList& list, int level, int row, int group, int position, int zone, int button);

// Structural edits of the model only. Each returns the layer's new position as
// (group, position) through the out arguments; 0 when refused.
int AddLayerToModel(CLayerPageList& list, int row, int layer, const std::string& group, const std::string& name,
                    int allPages, int* outGroup, int* outPosition);
int RemoveLayerFromModel(CLayerPageList& list, int row, int layer, int* selGroup, int* selPosition);
int MoveLayerInModel(CLayerPageList& list, int row, int layer, const std::string& group, const std::string& name);
