/*
 * Hands the command line to RunAcctKeeper and returns its result as the exit code.
 */
#include "acctkeeper/ServiceStartup.h"

int main(int argc, char **argv)
{
    return acctkeeper::RunAcctKeeper(argc, argv);
}
