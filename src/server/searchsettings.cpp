/*
 * Keeps one process-wide settings object, built on the first call.
 */
#include "searchsettings.h"

SearchEngineSettings &searchEngineSettings() {
    static SearchEngineSettings settings;
    return settings;
}
