/*
 * Parses the service's command line, gives its usage text and runs the settings check. The check
 * prints each problem converted from Windows-1252 to UTF-8.
 */
#include "app/serviceoptions.h"

#include "app/settingscheck.h"
#include "core/cp1252.h"

#include <cstdio>

ServiceOptions parseServiceOptions(const QList<QByteArray>& arguments) {
    ServiceOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        // Apart from help, only these two options are understood; any other argument, a bare file
        // name included, makes the result Wrong.
        const bool takesFile = argument == "--config" || argument == "--check-config";
        // Help takes effect when it is met, but only if no earlier argument ended the parsing as
        // Wrong.
        if (argument == "--help" || argument == "-h") {
            options.action = ServiceOptions::Action::Help;
            return options;
        }
        // A file option is wrong when no file follows it or a path is already set, so "--config a
        // --check-config b" is refused.
        if (!takesFile || i + 1 >= arguments.size() || !options.settingsPath.isEmpty()) {
            options.action = ServiceOptions::Action::Wrong;
            options.wrong = takesFile ? "Option " + argument +
                                            " sans fichier ou donn\xE9"
                                            "e deux fois"
                                      : "Option inconnue : " + argument;
            return options;
        }
        // Skips the file name. "--config" leaves the action as Run; "--check-config" changes it to
        // Check.
        options.settingsPath = arguments[++i];
        if (argument == "--check-config") options.action = ServiceOptions::Action::Check;
    }
    return options;
}

QByteArray serviceUsage() {
    return "Usage : ondaline-plugin-rds-service [--config FICHIER | --check-config FICHIER]\n"
           "  --config FICHIER        fichier de param\xE8tres \xE0 utiliser (par d\xE9"
           "faut celui du programme)\n"
           "  --check-config FICHIER  v\xE9rifie le fichier et dit ce qui ne va pas\n";
}

namespace {

void print(const QByteArray& prefix, const QByteArray& message) {
    const QByteArray line = cp1252::toUnicode(prefix + message).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, line.size(), stdout);
}

} // namespace

int checkConfigCommand(const QByteArray& path) {
    const SettingsProblems problems = CheckSettingsFile(path);
    for (const QByteArray& error : problems.errors)
        print("Erreur : ", error);
    for (const QByteArray& warning : problems.warnings)
        print("Attention : ", warning);
    print(problems.ok() ? "Param\xE8tres utilisables : " : "Param\xE8tres inutilisables : ", path);
    std::fflush(stdout);
    // Only errors give 1; a file with warnings alone still gives 0.
    return problems.ok() ? 0 : 1;
}
