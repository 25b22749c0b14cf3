#pragma once
// The port's line settings as the settings file keeps them, in the file's order, each with the port property
// it sets.

#include "core/settings_table.h"
#include "serial/comsettinglist.h"

#include <utility>

inline constexpr std::pair<settings::TextSetting, TComProperty> StoredLineSettings[] = {
    {settings::BaudRate, cpBaudRate},
    {settings::DataBits, cpDataBits},
    {settings::Parity, cpParity},
    {settings::StopBits, cpStopBits},
    {settings::FlowControl, cpFlowControl}};
