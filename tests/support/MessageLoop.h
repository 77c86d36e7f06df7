#pragma once

#include <juce_events/juce_events.h>

namespace spanmark::test
{
/** Delivers the messages already posted to the message queue, for example the click that
    juce::Button::triggerClick posts or a change message.
*/
inline void dispatchPendingMessages()
{
    // Posted messages are already queued, so one short turn of the loop delivers them.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}
} // namespace spanmark::test
