/*
 * Builds the status page as one self-contained HTML document in a QByteArray, with its style and
 * script inline.
 */
#include "app/statuspage.h"

QByteArray StatusPage() {
    // The script fetches "/api/status" with the page's own credentials and no cache. It puts the
    // French label of the link state in place of the raw value, or keeps the raw value when the
    // state has no label. It also uses that value as the element's class, so "lost" and "silent"
    // show red and "connected" green. A refused answer only sets the error field with its HTTP
    // code and keeps the rest, and a failed fetch says the service cannot be reached.
    return QByteArray(R"page(<!DOCTYPE html>
<html lang="fr">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Ondaline Plugin RDS</title>
<style>
body { font-family: sans-serif; margin: 1.5em; color: #222; }
dt { font-weight: bold; margin-top: .6em; }
dd { margin-left: 0; font-size: 1.2em; }
#link.lost, #link.silent, #error.present { color: #b00; }
#link.connected { color: #070; }
pre { background: #f4f4f4; padding: .6em; font-size: .85em; overflow-x: auto; }
</style>
</head>
<body>
<h1>Ondaline Plugin RDS</h1>
<dl>
<dt>Titre &#224; l'antenne</dt><dd id="title">&#8230;</dd>
<dt>R&#233;ponse de l'encodeur</dt><dd id="answer"></dd>
<dt>Liaison</dt><dd id="link"></dd>
<dt>Derni&#232;re erreur</dt><dd id="error"></dd>
<dt>Dernier changement</dt><dd id="since"></dd>
</dl>
<h2>Journal</h2>
<pre id="journal"></pre>
<script>
const links = { closed: "ferm\u00e9e", connected: "connect\u00e9e", lost: "perdue (reconnexion)",
                silent: "encodeur muet" };
function show(id, text) { document.getElementById(id).textContent = text; }
async function refresh() {
  try {
    const answer = await fetch("/api/status", { cache: "no-store", credentials: "same-origin" });
    if (!answer.ok) { show("error", "Statut indisponible (" + answer.status + ")"); return; }
    const status = await answer.json();
    show("title", status.title || "(aucun)");
    show("answer", status.answer);
    show("link", links[status.link] || status.link);
    document.getElementById("link").className = status.link;
    show("error", status.lastError || "(aucune)");
    document.getElementById("error").className = status.lastError ? "present" : "";
    show("since", new Date(status.since).toLocaleString("fr-FR"));
    show("journal", status.journal.join("\n"));
  } catch (e) {
    show("error", "Service injoignable");
  }
}
refresh();
setInterval(refresh, 500);
</script>
</body>
</html>
)page");
}
