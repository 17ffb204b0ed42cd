#pragma once

#include <functional>

class QObject;

// Turns SIGTERM, SIGINT and SIGHUP into a call of onQuit from the event loop,
// so a logout or Ctrl+C ends the program the orderly way (settings saved).
void InstallQuitSignals(QObject* owner, std::function<void()> onQuit);
