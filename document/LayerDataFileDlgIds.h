#pragma once
// Resource ids of the pattern list dialog (resources/layerpattern.rc).

#define IDD_LAYER_DATA_FILE 227
#define IDC_LDF_LOAD 400
#define IDC_LDF_SAVE 401
#define IDC_LDF_LIST 403
#define IDC_LDF_NAME 404
#define IDC_LDF_IMPORT 405
#define IDC_LDF_EXPORT 406
#define IDC_LDF_PREVIEW 407
#define IDC_LDF_DELETE 1000
