-- Sets whose counter returns were collected before returns stayed out of
-- the stock figures gave their lines an id, so the stock status and the
-- rebuild counted them. The counter's collected bills are the ones marked
-- 'L'; an ordinary sales return keeps its id.
UPDATE SellFade SET Id = 0 WHERE ListType = 'XSTHD' AND PLSign = 'L' AND Id <> 0;
