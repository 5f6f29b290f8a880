#pragma once

#include "forms/form.h"
#include "platform/platform.h"

namespace korvex {

// The about box: the program's name, version and maker. Its OK button closes it.
class TAboutBox {
public:
    explicit TAboutBox(Platform& platform);
    TAboutBox(const TAboutBox&) = delete;
    TAboutBox& operator=(const TAboutBox&) = delete;

    Form form{"AboutBox"};

private:
    Platform& platform_;
};

} // namespace korvex
