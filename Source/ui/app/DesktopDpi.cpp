// JUCE reads the desktop's X settings but, in the configuration Spanmark builds it with (no
// XRandR), never turns them into a display scale; this file reads them through JUCE's own
// XSettings reader, which needs the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/app/Zoom.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark
{
std::optional<double> readDesktopDpi()
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();

    if (windowSystem == nullptr)
        return std::nullopt;

    auto* settings = windowSystem->getXSettings();

    if (settings == nullptr)
        return std::nullopt;

    const auto dpi = settings->getSetting ("Xft/DPI");

    // Xft/DPI is the resolution times 1024; -1 means "use the default".
    if (dpi.type == juce::XWindowSystemUtilities::XSetting::Type::integer && dpi.integerValue > 0)
        return dpi.integerValue / 1024.0;

    const auto scaling = settings->getSetting (juce::XWindowSystem::getWindowScalingFactorSettingName());

    if (scaling.type == juce::XWindowSystemUtilities::XSetting::Type::integer && scaling.integerValue > 0)
        return scaling.integerValue * 96.0;
#endif

    return std::nullopt;
}
} // namespace spanmark
