#pragma once

namespace acctkeeper {

// The whole run of the account-set service, from the single-instance check
// to the end of the message loop; the program's exit code.
int RunAcctKeeper(int argc, char **argv);

} // namespace acctkeeper
