-- Receivables and payables: the moves of one side since a period snapshot
-- (or inside a range of periods) over every partner, which the balances by
-- partner and the aging read without walking the whole partner ledger.
CREATE INDEX wl_mx_side ON wl_mx (Side, Period, Date, dcid, dcode, Kind, Amount);
