#pragma once
// A seam for tests: makes the next saves stop after the given number of bytes
// of the temporary file have been written, as if the process died there.
// A negative value (the default) lets saves run to the end.
namespace kelvora_engine {
void SetSaveAbortPoint(long long bytes);
}
