INSERT INTO PosLink (ListType, FixPre, PosMaxLinkNo) VALUES (1, '', 0), (2, 'TH', 0);
