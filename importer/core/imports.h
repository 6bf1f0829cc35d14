// The five imports and three checks. Each runs on the window's thread to its
// end; an error it does not handle is thrown as OperationError and stops it
// there (run them through RunOperation, which shows the message).
#pragma once

namespace kit {

struct CheckHost;
struct ImportHost;

void ImportCustomers(const ImportHost& host);  // ends with CheckCustomers
void CheckCustomers(const CheckHost& host);
void ImportParts(const ImportHost& host);  // ends with CheckParts
void CheckParts(const CheckHost& host);
void ImportSubscriptions(const ImportHost& host);  // ends with CheckSubscriptions
void CheckSubscriptions(const CheckHost& host);
void ImportBills(const ImportHost& host);
void ImportRounds(const ImportHost& host);

}  // namespace kit
