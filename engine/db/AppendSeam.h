#pragma once
// A seam for tests: makes one of the next member appends fail as if memory had run out.
namespace kelvora_engine {
// n > 0: the n-th member append from now on returns 0 (once); 0 switches the refusal off.
void SetMemberAppendRefusal(int n);
}
