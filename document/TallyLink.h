#pragma once
// The exchange files of the tally application: "to_cad.atr" (the run mode it
// asks for), "hiroisyuukei.csv" and "from_cad.atr" (signals back to it).
#include <string>

// Kind 1: 1 when "to_cad.atr" exists, -1 when not. Any other kind: the run
// mode from the file's first line (-1 for no file or an unknown code); codes
// 1 and 2 also leave an empty "hiroisyuukei.csv".
int ReadTallyLinkMode(int kind);
// The same, with the exchange files below the given program folder.
int ReadTallyLinkModeIn(const std::string& programDir, int kind);
// Creates or empties "from_cad.atr"; a failure is ignored.
void WriteFromCadSignal();

// The program folder (without a trailing separator).
void GetProgramFolderPath(std::string& out);
// The program folder combined with the engine's data folder of that number and
// the file name; false when the path does not fit.
bool MakeDataFilePath(int folder, const std::string& base, std::string& out, const char* name);
