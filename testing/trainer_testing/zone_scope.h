#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace trainer_testing {

// The test's own time zone for as long as it lives; the zone before it (or none) afterwards.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        if (const char* saved = std::getenv("TZ")) saved_ = saved;
        hadZone_ = std::getenv("TZ") != nullptr;
        Set(zone);
    }
    ~ZoneScope()
    {
        if (hadZone_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

    // Another zone within the same scope.
    static void Set(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::string saved_;
    bool hadZone_ = false;
};

} // namespace trainer_testing
