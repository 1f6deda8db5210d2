* INVOICES.PRG
* Monthly invoice run for the order book.
* Reads ORDERS.DBF, prices each open order against PARTS.DBF,
* writes one invoice per customer and a summary on the printer.
*
* Written for dBASE II/III.  Keep procedures short: the interpreter
* re-reads the file for every DO.
*
SET TALK OFF
SET ECHO OFF
SET BELL OFF
SET SAFETY OFF
SET DELETED ON
SET EXACT OFF
CLEAR

* ---------------------------------------------------------------
* Constants
* ---------------------------------------------------------------
STORE 0.15 TO m_vat
STORE 30 TO m_days
STORE 60 TO m_lines
STORE "Caf‚ du Parc" TO m_shop
STORE DATE() TO m_today
STORE 0 TO m_count
STORE 0.00 TO m_grand

   * Ask for the month to invoice.
   @ 2,10 SAY "Monthly invoice run - " + m_shop
   @ 4,10 SAY "Month to invoice (1-12) " GET m_month PICTURE "99"
   @ 5,10 SAY "Year                    " GET m_year PICTURE "9999"
   READ
   IF m_month < 1 .OR. m_month > 12
      @ 7,10 SAY "No such month."
      RETURN
   ENDIF

	* Open the files with their indexes.
	SELECT 1
	USE ORDERS INDEX ORDCUST
	SELECT 2
	USE PARTS INDEX PARTNO
	SELECT 3
	USE CUSTOMER INDEX CUSTNO
	SELECT 1

* ---------------------------------------------------------------
* Main loop: one pass over the orders, customer by customer.
* ---------------------------------------------------------------
SET PRINT ON
GO TOP
DO WHILE .NOT. EOF()
   STORE custno TO m_cust
   STORE 0.00 TO m_net
   STORE 0 TO m_line
   DO HEADER
   DO WHILE custno = m_cust .AND. .NOT. EOF()
      IF MONTH(orddate) <> m_month .OR. YEAR(orddate) <> m_year
         SKIP
         LOOP
      ENDIF
      * Price the line from the parts file.
      SELECT 2
      SEEK A->partno
      IF EOF()
         STORE 0.00 TO m_price
         STORE "*** unknown part ***" TO m_desc
      ELSE
         STORE price TO m_price
         STORE descr TO m_desc
      ENDIF
      SELECT 1
      STORE qty * m_price TO m_amount
      STORE m_net + m_amount TO m_net
      ? partno, m_desc, qty, m_price, m_amount
      STORE m_line + 1 TO m_line
      IF m_line > m_lines
         EJECT
         DO HEADER
         STORE 0 TO m_line
      ENDIF
      SKIP
   ENDDO
   DO FOOTER
   STORE m_count + 1 TO m_count
   STORE m_grand + m_net * (1 + m_vat) TO m_grand
ENDDO
SET PRINT OFF

   * Summary on the screen.
   CLEAR
   @ 2,10 SAY "Invoices written: " + STR(m_count,5)
   @ 3,10 SAY "Total with VAT  : " + STR(m_grand,12,2)
   @ 5,10 SAY "Press any key."
   WAIT ""
CLOSE DATABASES
RETURN

* ---------------------------------------------------------------
* HEADER: the top of an invoice page.
* ---------------------------------------------------------------
PROCEDURE HEADER
   SELECT 3
   SEEK m_cust
   SELECT 1
   ? m_shop
   ? "INVOICE", STR(m_count + 1, 6), "Date:", DTOC(m_today)
   ?
   ? "To: " + C->name
   ? "    " + C->street
   ? "    " + C->town + "  " + C->postcode
   ?
   ? "Part      Description            Qty     Price    Amount"
   ? "--------  --------------------  ----  --------  --------"
RETURN

* ---------------------------------------------------------------
* FOOTER: totals, VAT and the terms.
* ---------------------------------------------------------------
PROCEDURE FOOTER
   STORE m_net * m_vat TO m_tax
   ?
   ? SPACE(38) + "Net     " + STR(m_net, 10, 2)
   ? SPACE(38) + "VAT     " + STR(m_tax, 10, 2)
   ? SPACE(38) + "Total   " + STR(m_net + m_tax, 10, 2)
   ?
   ? "Payment within " + STR(m_days, 3) + " days, please."
   * A customer on account gets the statement line too.
   IF C->account
      ? "Your account stands at " + STR(C->balance + m_net + m_tax, 10, 2)
   ENDIF
   EJECT
RETURN

* ---------------------------------------------------------------
* REPRICE: brings every open order up to the current price list.
* Called from the menu, not from the invoice run.
* ---------------------------------------------------------------
PROCEDURE REPRICE
   SELECT 1
   GO TOP
   DO WHILE .NOT. EOF()
      SELECT 2
      SEEK A->partno
      IF .NOT. EOF()
         SELECT 1
         REPLACE price WITH B->price, amount WITH qty*B->price
      ENDIF
      SELECT 1
      SKIP
   ENDDO
RETURN

    *****************************************************
    * DISCOUNT: 2% off for orders of 100 units or more,
    * 5% off for 500 or more.  Works on the current record.
    *****************************************************
PROCEDURE DISCOUNT
   DO CASE
      CASE qty >= 500
         REPLACE amount WITH amount * 0.95
      CASE qty >= 100
         REPLACE amount WITH amount * 0.98
      OTHERWISE
         * No discount below 100 units.
   ENDCASE
RETURN

* ---------------------------------------------------------------
* PURGE: removes the orders that were invoiced a year ago.
* ---------------------------------------------------------------
PROCEDURE PURGE
   SELECT 1
   DELETE FOR YEAR(orddate) < m_year - 1 .AND. invoiced
   PACK
   REINDEX
RETURN

* ---------------------------------------------------------------
* TOTALS: a quick tally of the order book by part, on screen.
* ---------------------------------------------------------------
PROCEDURE TOTALS
   CLEAR
   STORE 0 TO m_row
   SELECT 2
   GO TOP
   DO WHILE .NOT. EOF() .AND. m_row < 20
      SELECT 1
      SUM qty TO m_qty FOR partno = B->partno
      SELECT 2
      @ m_row,2 SAY partno
      @ m_row,12 SAY descr
      @ m_row,40 SAY m_qty PICTURE "99999"
      @ m_row,48 SAY m_qty*price PICTURE "9999999.99"
      STORE m_row + 1 TO m_row
      SKIP
   ENDDO
   WAIT
RETURN

* ---------------------------------------------------------------
* CHECKDIGIT: the customer number's last digit is a check digit
* (weights 3 and 1, modulus 10).  Returns .T. in m_ok when valid.
* ---------------------------------------------------------------
PROCEDURE CHECKDIGIT
   STORE 0 TO m_sum
   STORE 1 TO m_pos
   DO WHILE m_pos < LEN(TRIM(m_cust))
      STORE VAL(SUBSTR(m_cust, m_pos, 1)) TO m_digit
      IF m_pos / 2 = INT(m_pos / 2)
         STORE m_sum + m_digit TO m_sum
      ELSE
         STORE m_sum + 3 * m_digit TO m_sum
      ENDIF
      STORE m_pos + 1 TO m_pos
   ENDDO
   STORE (10 - m_sum % 10) % 10 = VAL(RIGHT(TRIM(m_cust), 1)) TO m_ok
RETURN

* ---------------------------------------------------------------
* LABELS: address labels for every customer with open orders,
* three across, for the œ3.50 sheets from the stationer.
* ---------------------------------------------------------------
PROCEDURE LABELS
   SET PRINT ON
   SELECT 3
   GO TOP
   STORE 0 TO m_across
   DO WHILE .NOT. EOF()
      SELECT 1
      SEEK C->custno
      SELECT 3
      IF .NOT. A->(EOF())
         ? name + SPACE(40 - LEN(name))
         STORE m_across + 1 TO m_across
         IF m_across = 3
            ?
            STORE 0 TO m_across
         ENDIF
      ENDIF
      SKIP
   ENDDO
   SET PRINT OFF
RETURN

* End of INVOICES.PRG
