/*
 * Makes one process per socket file the listener and lets each later process pass it a string.
 * start() takes a cross-process lock and tries to connect and send the message. If nobody answers,
 * it replaces any stale socket file, binds and listens, then starts the thread. run() polls the
 * listening socket, reads each connection until the sender closes it or a time or size cap is
 * reached, and queues the text under the lock. handleAsyncUpdate() then drains that queue into
 * onMessage on the message thread.
 */
#include "ui/app/InstanceChannel.h"

#if JUCE_LINUX || JUCE_BSD
    #include <poll.h>
    #include <sys/socket.h>
    #include <sys/un.h>
    #include <unistd.h>

    #include <cstring>
#endif

namespace spanmark
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
    /** The socket's address, or false when the path does not fit in one. */
    bool addressOf (const juce::File& file, sockaddr_un& address)
    {
        const auto path = file.getFullPathName();
        std::memset (&address, 0, sizeof (address));
        address.sun_family = AF_UNIX;

        // sun_path must keep room for the terminating zero the memset left, so a path whose byte
        // count equals the array's size is refused too.
        if (path.getNumBytesAsUTF8() >= sizeof (address.sun_path))
            return false;

        std::memcpy (address.sun_path, path.toRawUTF8(), path.getNumBytesAsUTF8());
        return true;
    }

    /** Connects to the socket and sends the message, ended by closing; false when nobody listens. */
    bool handOver (const sockaddr_un& address, const juce::String& message)
    {
        const auto fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

        if (fd < 0)
            return false;

        // connect fails when no process listens on the path or the file is missing; delivered
        // stays false, and start() then becomes the listener.
        auto delivered = ::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;

        if (delivered)
        {
            const auto* data = message.toRawUTF8();
            auto remaining = message.getNumBytesAsUTF8();

            while (delivered && remaining > 0)
            {
                // send may accept only part of the bytes, so the loop advances by what it took.
                // MSG_NOSIGNAL turns a reader that has already closed into an error return rather
                // than a SIGPIPE.
                const auto sent = ::send (fd, data, remaining, MSG_NOSIGNAL);
                delivered = sent > 0;

                if (delivered)
                {
                    data += sent;
                    remaining -= (size_t) sent;
                }
            }
        }

        ::close (fd);
        // Closing is what ends the message for the reader, whose recv then returns 0.
        return delivered;
    }
} // namespace
#endif

InstanceChannel::InstanceChannel (const juce::File& file)
    : juce::Thread ("Spanmark instance channel")
    , socketFile (file)
{
}

InstanceChannel::~InstanceChannel()
{
    // Stopping the thread first keeps run() from polling the descriptor after it is closed; each
    // of its polls waits at most 200 ms.
    stopThread (2000);
    // A message the thread queued just before it stopped is dropped rather than delivered to an
    // object being destroyed.
    cancelPendingUpdate();

#if JUCE_LINUX || JUCE_BSD
    if (listening >= 0)
    {
        ::close (listening);
        // Only the listener deletes the socket file; an instance that handed over, or runs alone,
        // leaves it in place.
        socketFile.deleteFile();
    }
#endif
}

InstanceChannel::Role InstanceChannel::start (const juce::String& message)
{
#if JUCE_LINUX || JUCE_BSD
    sockaddr_un address;

    if (! addressOf (socketFile, address) || ! socketFile.getParentDirectory().createDirectory())
        return Role::alone;

    // Two instances starting together take turns here, so that only one of them listens.
    juce::InterProcessLock startLock ("spanmark-instance-" + juce::String::toHexString (socketFile.getFullPathName().hashCode64()));
    // Held until start() returns, so for each starter the connect attempt and any bind and listen
    // after it form one step.
    const juce::InterProcessLock::ScopedLockType turn (startLock);

    if (handOver (address, message))
        return Role::handedOver;

    // Nobody listens: a socket left by an instance that crashed is taken over.
    ::unlink (address.sun_path);
    // bind fails when a file already exists at the path, hence the unlink just before.
    listening = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

    // The backlog of 8 bounds the connections that can wait while the thread reads one.
    if (listening < 0 || ::bind (listening, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0 || ::listen (listening, 8) != 0)
    {
        if (listening >= 0)
            ::close (listening);

        // -1 means no listener; the destructor checks it before closing the socket and deleting
        // the file.
        listening = -1;
        return Role::alone;
    }

    startThread();
    return Role::first;
#else
    juce::ignoreUnused (message);
    return Role::alone;
#endif
}

void InstanceChannel::run()
{
#if JUCE_LINUX || JUCE_BSD
    while (! threadShouldExit())
    {
        // The 200 ms timeout makes the loop recheck threadShouldExit() at least that often.
        pollfd waiting { listening, POLLIN, 0 };

        if (::poll (&waiting, 1, 200) <= 0)
            continue;

        const auto connection = ::accept4 (listening, nullptr, nullptr, SOCK_CLOEXEC);

        if (connection < 0)
            continue;

        // A message is short (a path); one that does not end within a second is dropped.
        juce::MemoryOutputStream bytes;
        char buffer[4096];

        // At most 10 polls of 100 ms each, and no further reads once 65536 bytes are held; a round
        // with no data still counts.
        for (auto rounds = 0; rounds < 10 && bytes.getDataSize() < 65536; ++rounds)
        {
            pollfd readable { connection, POLLIN, 0 };

            if (::poll (&readable, 1, 100) <= 0)
                continue;

            const auto got = ::recv (connection, buffer, sizeof (buffer), 0);

            // 0 means the sender closed, which ends the message; an error ends it too.
            if (got <= 0)
                break;

            bytes.write (buffer, (size_t) got);
        }

        ::close (connection);

        {
            const juce::ScopedLock sl (lock);
            // An empty string is queued as well, so the running instance still comes to the front
            // when no file was named.
            received.add (bytes.toUTF8());
        }

        // Several messages may arrive before one callback runs, which is why received is a list.
        triggerAsyncUpdate();
    }
#endif
}

void InstanceChannel::handleAsyncUpdate()
{
    juce::StringArray messages;

    {
        const juce::ScopedLock sl (lock);
        // Swapping keeps the lock only for an instant; onMessage runs without it and never blocks
        // the reader thread.
        messages.swapWith (received);
    }

    for (const auto& message : messages)
        if (onMessage != nullptr)
            onMessage (message);
}
} // namespace spanmark
