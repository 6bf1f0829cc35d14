// The five imports and three checks. Each runs on the window's thread to its
// end; an error it does not handle is thrown as OperationError and stops it
// there (run them through RunOperation, which shows the message).
#pragma once

namespace kit {

class ImportHost;

void ImportCustomers(ImportHost& host);  // ends with CheckCustomers
void CheckCustomers(ImportHost& host);
void ImportArticles(ImportHost& host);  // ends with CheckArticles
void CheckArticles(ImportHost& host);
void ImportSubscriptions(ImportHost& host);  // ends with CheckSubscriptions
void CheckSubscriptions(ImportHost& host);
void ImportSettlements(ImportHost& host);
void ImportRounds(ImportHost& host);

}  // namespace kit
