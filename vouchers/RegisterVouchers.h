#pragma once

// Registers the voucher windows with the window registry.
void RegisterVouchers();
