#include "practice/practice_program.h"

namespace zekutext {

PracticeProgram::PracticeProgram(TextScreen& screen)
    : ownClock_(std::make_unique<SystemRunTimeClock>()), ownFiles_(std::make_unique<PosixFileLayer>()), screen_(screen),
      clock_(*ownClock_), files_(*ownFiles_)
{
    InitMainMenu();
}

PracticeProgram::PracticeProgram(TextScreen& screen, RunTimeClock& clock, FileLayer& files)
    : screen_(screen), clock_(clock), files_(files)
{
    InitMainMenu();
}

void PracticeProgram::InitMainMenu()
{
    // The first six items show the catalog's labels, which are the default names until the
    // catalog has been built.
    for (int i = 0; i < kTextCount; ++i)
        mainMenu[i] = {48 + 32 * i, 128, catalog.entries[i].label, kPracticeScreenBase + 1 + i, false};
    mainMenu[6] = {240, 128, "成績", kRecordsScreen, false};
    mainMenu[7] = {272, 128, "終了", kEndingScreen, false};
    mainMenu[8] = {0, 0, nullptr, 0, false};
}

} // namespace zekutext
