#pragma once
// The Email button of the payment-summary window: makes sure m_Employee holds the payees of the
// window's rows (from `QD` when it is empty, writing "Print" as the delivery choice of a payee
// who has none), then opens the e-mail window over them.
namespace kvt {

void Base_SendEmail_PaySum();

} // namespace kvt
