#pragma once
// What the wait loop, the snaps and the searches use of services that other parts
// of the command host bring: the element services' error signal and highlight
// colour, and the midpoint left by the two-point interrupt command.
#include <windows.h>

#include "cmdhost/HostInterface.h"

extern int g_hiliteColor;        // colour written into highlighted elements (0 after every command)
// The error signal: the sound file of the settings, else a beep (kind 2: the hand beep).
void PlayErrorSound(int kind);

// The midpoint left by the two-point interrupt command; both wait loops answer
// PEV_MIDPOINT with it.
extern CmdPoint3 g_midPoint;
