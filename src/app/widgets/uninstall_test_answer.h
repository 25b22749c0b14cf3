#pragma once
// The tests' answer to the uninstall question: ONDALINE_REPONSE_DESINSTALLATION set to "oui" or "non" (any
// case) answers it without a box. Included only where ONDALINE_TEST_HOOKS is defined (the test program and
// the tests' build of the program); the product never reads the variable.

#ifndef ONDALINE_TEST_HOOKS
#error "uninstall_test_answer.h belongs to test builds only"
#endif

#include "app/widgets/uninstall_question.h"
#include "core/text.h"

#include <QtGlobal>

inline void useUninstallAnswerFromEnvironment() {
    presetUninstallAnswer = []() -> std::optional<bool> {
        const QByteArray answer = qgetenv("ONDALINE_REPONSE_DESINSTALLATION");
        if (textrules::equalNoCase(answer, "oui")) return true;
        if (textrules::equalNoCase(answer, "non")) return false;
        return std::nullopt;
    };
}
