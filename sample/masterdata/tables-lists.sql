-- Summary phrases that bills offer as their summary text.
CREATE TABLE BriefFile (
    BriefCode VARCHAR(6) NOT NULL PRIMARY KEY,
    BriefZJF VARCHAR(6),
    BriefContent VARCHAR(60),
    ToSpell VARCHAR(60),
    StopFlag SMALLINT NOT NULL DEFAULT 0,
    UsedFlag SMALLINT NOT NULL DEFAULT 0
);

-- Income items ("Income"), expense items ("Cost") and payment methods
-- ("InOutMode") in one table: a code is unique within its list only. Kind is
-- kept for payment methods (A cash, B bank, C cheque, D other), ReMark for
-- the other two.
CREATE TABLE InOutFile (
    InOutType VARCHAR(10) NOT NULL,
    InOutCode VARCHAR(6) NOT NULL,
    InOutName VARCHAR(30) NOT NULL,
    SubjectCode VARCHAR(24),
    ReMark VARCHAR(100),
    Kind VARCHAR(1),
    ToSpell VARCHAR(30),
    StopFlag SMALLINT NOT NULL DEFAULT 0,
    UsedFlag SMALLINT NOT NULL DEFAULT 0,
    PRIMARY KEY (InOutType, InOutCode)
);

-- Voucher types. VTypeProperty: A general, B receipt, C payment, D transfer;
-- a second letter A cash or B bank refines receipts and payments. The name
-- always follows the property.
CREATE TABLE VoucherTypeFile (
    VTypeCode VARCHAR(6) NOT NULL PRIMARY KEY,
    VTypeName VARCHAR(20) NOT NULL,
    VTypeProperty VARCHAR(2) NOT NULL,
    StopFlag SMALLINT NOT NULL DEFAULT 0,
    UsedFlag SMALLINT NOT NULL DEFAULT 0
);
