/*
 * Keeps the EmailForms set at start in one function-local static, which setEmailForms replaces and
 * emailForms reads.
 */
#include "email/EmailForms.h"

namespace kvt {
namespace {
EmailForms& registered()
{
    static EmailForms forms;
    return forms;
}
} // namespace

void setEmailForms(EmailForms forms) { registered() = std::move(forms); }
const EmailForms& emailForms() { return registered(); }

} // namespace kvt
