// One entry of a host-message map: the message, how its lParam is checked and the service it
// calls. Every entry is a thin adapter: check lParam, call the service, return its result.
#pragma once

#include <windows.h>
#include <cstddef>

#include "cmdhost/RequestCheck.h"

typedef LRESULT (*HostService)(HWND hWnd, WPARAM wParam, LPARAM lParam);

struct HostMsgEntry {
    UINT msg;
    ArgKind kind;
    size_t size;          // text bound or block size for the kinds that need one
    HostService service;  // null: served by the map's owner itself
};

// The entry of msg in a table, or null. Tables are static and never change: each is indexed
// once, at its first look-up.
const HostMsgEntry* FindHostMsg(const HostMsgEntry* table, size_t count, UINT msg);

// Runs an entry: a refused lParam yields 0 without calling the service.
LRESULT RunHostEntry(const HostMsgEntry& entry, HWND hWnd, WPARAM wParam, LPARAM lParam);

// The tables of the host interface, in chain order (for the maps and their tests).
const HostMsgEntry* SysCmdEntries(size_t* count);
const HostMsgEntry* WaitEntries(size_t* count);
const HostMsgEntry* DbEntries(size_t* count);
const HostMsgEntry* PboxEntries(size_t* count);
const HostMsgEntry* ConfigEntries(size_t* count);
