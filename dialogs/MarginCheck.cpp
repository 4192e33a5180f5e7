/*
 * Accepts a finite margin from 0 up to just below 100; otherwise shows the input-check message and
 * returns 0.
 */
#include "dialogs/MarginCheck.h"

#include <cmath>

int CheckMarginValue(double value, HWND owner) {
    if (std::isfinite(value) && value >= 0.0 && value <= 100.0 && std::fabs(value - 100.0) >= 1e-8) return 1;
    MessageBoxA(owner, "マージンの値が異常です 0以上100未満の値を入力してください", "入力チェック", MB_OK);
    return 0;
}
