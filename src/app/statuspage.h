#pragma once
// The status server's page: one French HTML document with no outside resource, whose script reads
// "/api/status" twice a second and shows it (texts set as text, never as markup).

#include <QByteArray>

QByteArray StatusPage();
