#pragma once
// Opens web addresses in the user's browser through the desktop's handler for web addresses
// (QDesktopServices: the shell's URL association on Windows, the desktop portal or xdg-open on
// Linux). The address travels as one value, never through a command line or a shell.
//
//   switch (UrlOpener::open(checkoutUrl)) { case UrlOpener::Outcome::Opened: ... }
//
// Only absolute http and https addresses with a host are handed over; anything else (file:,
// javascript:, a custom scheme, a relative address) is refused without touching the desktop.
// Tests replace the desktop's handler with setHandler (a ScopedHandler restores it).

#include <QString>
#include <QUrl>

#include <functional>

class UrlOpener {
public:
    UrlOpener() = delete;

    enum class Outcome {
        Opened,        // the handler took the address
        NotWebAddress, // not an http or https address: nothing was opened
        Failed,        // the handler could not be started
    };
    // Hands the address to the desktop; true when it was taken.
    using Handler = std::function<bool(const QUrl &address)>;

    // The address as an absolute http or https URL with a host, else an invalid URL.
    static QUrl webAddress(const QString &address);
    static bool isWebAddress(const QString &address) { return webAddress(address).isValid(); }

    static Outcome open(const QString &address);

    // Replaces the desktop's handler (an empty handler restores it); returns the previous one.
    static Handler setHandler(Handler handler);

    // Replaces the handler while it lives.
    class ScopedHandler {
    public:
        explicit ScopedHandler(Handler handler) : m_previous(setHandler(std::move(handler))) { }
        ~ScopedHandler() { setHandler(std::move(m_previous)); }
        ScopedHandler(const ScopedHandler &) = delete;
        ScopedHandler &operator=(const ScopedHandler &) = delete;

    private:
        Handler m_previous;
    };
};
