-- The retail order-number counter of each kind: ListType 1 sale orders, 2
-- return orders. FixPre follows the account set's retail prefix, which may
-- be 20 characters long before a return order's "TH".
CREATE TABLE PosLink (
    ListType INTEGER NOT NULL PRIMARY KEY,
    FixPre VARCHAR(24) NOT NULL DEFAULT '',
    PosMaxLinkNo INTEGER NOT NULL DEFAULT 0
);
