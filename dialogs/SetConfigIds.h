#pragma once
// Templates of the settings sheet's pages (resources/setconfig.rc). The control
// ids are listed by each page's source.
#define IDD_SETCONFIG_05 203  // 検出
#define IDD_SETCONFIG_03 204  // 回復
#define IDD_SETCONFIG_01 205  // システム環境Ａ
#define IDD_SETCONFIG_04 206  // グリッド
#define IDD_SETCONFIG_06 207  // マージン / 用紙枠
#define IDD_SETCONFIG_07 208  // 数値表現/誤差
#define IDD_SETCONFIG_08 209  // カーソル
#define IDD_SETCONFIG_02 210  // システム環境Ｂ
#define IDD_SETCONFIG_09 211  // 拡張設定
#define IDD_SETCONFIG_10 212  // 表示
