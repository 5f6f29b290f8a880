/*
 * Finds the folder a program works in, creates it, fills in missing sample texts and makes it the
 * current directory. EnterPracticeFolder runs these steps in order: it picks the named or default
 * folder, derives the samples folder from the running executable, and hands both to
 * PreparePracticeFolder before calling chdir. Failing to make or enter the folder is reported as
 * an errno value, while a sample that cannot be copied is passed over.
 */
#include "common/practice_folder.h"

#include "common/open_regular.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trainers {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kNamedFolderMode = 0777;

// Walks down from the top, making one level at a time: "/data/trainer/" tries "/data" and then
// "/data/trainer". The root and the empty part after a trailing slash are skipped. Returns 0 or an
// errno value.
int MakeFolders(const std::filesystem::path& folder, mode_t mode)
{
    std::filesystem::path partial;
    for (const std::filesystem::path& part : folder.lexically_normal()) {
        partial /= part;
        if (part.empty() || part == partial.root_path()) continue;
        if (mkdir(partial.c_str(), mode) == 0 || errno == EEXIST) continue;
        return errno;
    }
    // EEXIST was accepted above for whatever has the name, even a file, so the type of the final
    // path is checked here.
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

int CopyBytes(int from, int to)
{
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write may take fewer bytes than asked: after 10000 of 16384, the next one sends the
        // remaining 6384 from offset 10000.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += put;
        }
    }
}

// Copies one sample unless the name is taken; a failed copy leaves nothing behind.
void SeedSample(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const int source = OpenRegular(from.c_str(), O_RDONLY);
    if (source < 0) return;
    // O_EXCL also refuses a dangling link: nothing is created through it.
    const int target = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (target < 0) {
        close(source);
        return;
    }
    int error = CopyBytes(source, target);
    // Closing can report a write error that came late; an earlier error from the copy is kept
    // instead.
    if (close(target) != 0 && error == 0) error = errno;
    close(source);
    // A partial file left here would hold the name, and O_EXCL would then refuse the sample at
    // each later start.
    if (error != 0) unlink(to.c_str());
}

// An empty path when the link cannot be read; the caller then goes on without samples.
std::filesystem::path RunningExecutable()
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

} // namespace

std::filesystem::path DefaultPracticeFolder(std::string_view program, const char* xdgDataHome, const char* home)
{
    if (xdgDataHome && *xdgDataHome == '/') return std::filesystem::path(xdgDataHome) / program;
    std::string homeFolder = home ? home : "";
    if (homeFolder.empty()) {
        const passwd* user = getpwuid(getuid());
        if (user && user->pw_dir) homeFolder = user->pw_dir;
    }
    if (homeFolder.empty()) return {};
    return std::filesystem::path(homeFolder) / ".local" / "share" / program;
}

std::filesystem::path SamplesFolderOf(std::string_view program, const std::filesystem::path& executable)
{
    return executable.parent_path().parent_path() / "share" / kSamplesShareFolder / program;
}

int PreparePracticeFolder(const std::filesystem::path& folder, const std::filesystem::path& samples,
                          std::span<const char* const> sampleNames, mode_t mode)
{
    if (const int error = MakeFolders(folder, mode); error != 0) return error;
    // Without this, an empty samples path would turn each name into one relative to the current
    // directory.
    if (samples.empty()) return 0;
    for (const char* name : sampleNames) SeedSample(samples / name, folder / name);
    return 0;
}

PracticeFolder EnterPracticeFolder(const ProgramFiles& program, const std::string& named)
{
    PracticeFolder result;
    const bool useDefault = named.empty();
    result.path = useDefault ? DefaultPracticeFolder(program.name, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                             : std::filesystem::path(named);
    if (result.path.empty()) {
        result.error = ENOENT;
        return result;
    }
    const std::filesystem::path executable = RunningExecutable();
    const std::filesystem::path samples =
        executable.empty() ? std::filesystem::path() : SamplesFolderOf(program.name, executable);
    result.error = PreparePracticeFolder(result.path, samples, program.sampleNames,
                                         useDefault ? kPrivateFolderMode : kNamedFolderMode);
    // Comes last because a relative named folder is resolved against the old current directory;
    // after the change, result.path may no longer lead to it.
    if (result.error == 0 && chdir(result.path.c_str()) != 0) result.error = errno;
    return result;
}

} // namespace trainers
