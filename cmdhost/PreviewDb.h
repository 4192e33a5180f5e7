#pragma once
// The two scratch databases of the drag previews.
// Interim: nothing is created yet; creation reports success.
int CreatePreviewDbs();
void DeletePreviewDbs();
