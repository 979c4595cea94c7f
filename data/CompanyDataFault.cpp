#include "data/CompanyDataFault.h"

#include <string>

#include "platform/engine/EngineErrors.h"
#include "platform/ui/UiService.h"

namespace kvt {

bool ShowDataFault(std::string_view outcome)
{
    const EngineError* fault = firstDataFault();
    if (!fault) return false;
    ui().message("The company data cannot be read as it is stored, so " + std::string(outcome) + ".|" + fault->file + "|" +
                     describeEngineError(*fault),
                 "Company Data Error", Icon::Hand, Button::Ok);
    return true;
}

} // namespace kvt
