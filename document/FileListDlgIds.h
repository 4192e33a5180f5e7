#pragma once
// Resource ids of the thumbnail file list dialog "FLISTDLG".
#define IDC_FILE_GRID       500
#define IDB_CHECK_OFF       239
#define IDB_CHECK_ON        240
