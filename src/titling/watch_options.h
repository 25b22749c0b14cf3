#pragma once
// The change options of the main window's file watchers (the title file's, and the announcement file's when
// it is created). Last-write time is among them: a new title of the same byte length as the one before, with
// the file rewritten in place, changes neither the name, the size nor the creation time, and would otherwise
// go unnoticed for a whole song.

#include "titling/tfilenotification.h"

inline constexpr TFileNotifyOptions WindowWatchOptions{foNotifyFilename, foNotifySize, foNotifyCreation,
                                                       foNotifyLastWrite};
