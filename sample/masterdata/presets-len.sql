-- Wares: category 2, sub-category 2, ware 4. Accounts: 4-2-2-2.
-- Partners: category 2, partner 4. Store rooms: category 2, room 2.
INSERT INTO Len (TypeName, Len1, Len2, Len3, Len4, Len5, Len6, TotalLen) VALUES (0, 2, 2, 4, 0, 0, 0, 3);
INSERT INTO Len (TypeName, Len1, Len2, Len3, Len4, Len5, Len6, TotalLen) VALUES (1, 4, 2, 2, 2, 0, 0, 4);
INSERT INTO Len (TypeName, Len1, Len2, Len3, Len4, Len5, Len6, TotalLen) VALUES (2, 2, 4, 0, 0, 0, 0, 2);
INSERT INTO Len (TypeName, Len1, Len2, Len3, Len4, Len5, Len6, TotalLen) VALUES (3, 2, 2, 0, 0, 0, 0, 2);
