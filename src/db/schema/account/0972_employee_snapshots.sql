-- The employees' part of the partner ledger at the end of each closed
-- trade period: what the rows keyed by an employee (wl_mx.zcid) on a
-- partner's receivable (Side R) or payable (P) came to up to then (the
-- employees' openings, Ysyf_ZY, are not in it), by partner, and under the
-- partner '*' over all his partners. The employee receivables read the last
-- snapshot and the moves since instead of the whole history.
CREATE TABLE wl_qm_zy (
    Period INTEGER     NOT NULL,
    zcid   VARCHAR(25) NOT NULL,
    dcid   VARCHAR(25) NOT NULL,
    Side   VARCHAR(1)  NOT NULL,
    Amount BIGINT      NOT NULL DEFAULT 0,
    PRIMARY KEY (Period, zcid, dcid, Side)
);
CREATE INDEX wl_qm_zy_employee ON wl_qm_zy (zcid, Period);
CREATE INDEX wl_qm_zy_totals ON wl_qm_zy (Period, Side, zcid, Amount) WHERE dcid = '*';
-- An employee's ledger rows since a snapshot.
CREATE INDEX wl_mx_employee ON wl_mx (zcid, Period) WHERE zcid <> '';
