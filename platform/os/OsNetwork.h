#pragma once
// Whether the computer has a connection to the internet: here, whether the
// kernel has a default route (IPv4 or IPv6) through an interface other than
// loopback, the nearest equivalent of "connected to a network that leads
// out". Tests inject the answer.

#include <QByteArray>

#include <functional>

bool InternetConnected();

// Replaces the system's probe; an empty function restores it.
void SetInternetConnectionProbe(std::function<bool()> probe);

// True when the kernel's route tables (the text of /proc/net/route and
// /proc/net/ipv6_route) hold a default route that is up and not on loopback.
bool RouteTablesHaveDefaultRoute(const QByteArray& ipv4Table, const QByteArray& ipv6Table);
